# The engine's flags must refuse a GUI header: building the probe fails, and fails on that header
# rather than on anything else.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target kelvora_engine_gui_probe
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
    message(FATAL_ERROR "The GUI probe compiled with the engine's flags")
endif()
if(NOT output MATCHES "QWidget'?:? (No such file or directory|file not found)")
    message(FATAL_ERROR "The GUI probe failed, but not on the GUI header:\n${output}")
endif()
