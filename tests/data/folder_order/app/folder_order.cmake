set(KELVORA_LAYERS low "high|side")
