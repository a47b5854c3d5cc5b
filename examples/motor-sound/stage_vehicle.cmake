# cmake -DPLUGIN=<dll> -DSAMPLES=<folder> -DDEST=<folder> -P stage_vehicle.cmake
# Lays out a vehicle folder for a test: the sample motor-noise files and a copy of the plug-in.
file(REMOVE_RECURSE "${DEST}")
file(MAKE_DIRECTORY "${DEST}")
file(GLOB samples "${SAMPLES}/*")
file(COPY ${samples} DESTINATION "${DEST}")
file(COPY_FILE "${PLUGIN}" "${DEST}/MotorSound.dll")
