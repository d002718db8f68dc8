# The layers of the application, lowest first. Folders joined by "|" share a layer and do not
# include each other. An engine file includes only its own folder and the layers below it; a
# view/ file may include any engine header and the views of its own and lower layers.
set(KELVORA_LAYERS
    common settings astro charts vedic "dasa|kp|panchang" analysis calculators tools_ui dialogs panchang_ui design
    drawing objects documents settings_ui printing "sync|updater" shell startup)
set(KELVORA_SUBSYSTEMS "")
foreach(layer IN LISTS KELVORA_LAYERS)
    string(REPLACE "|" ";" folders "${layer}")
    list(APPEND KELVORA_SUBSYSTEMS ${folders})
endforeach()
