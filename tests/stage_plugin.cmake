# cmake -DPLUGIN=<dll> -DDEST=<folder> -P stage_plugin.cmake
# Lays out a vehicle folder for a test: a copy of the plug-in beside minimal settings files.
file(REMOVE_RECURSE "${DEST}")
file(MAKE_DIRECTORY "${DEST}")
file(COPY "${PLUGIN}" DESTINATION "${DEST}")
get_filename_component(name "${PLUGIN}" NAME)
file(WRITE "${DEST}/PluginParameters.txt" "[${name}]\nStStopPatternTablePath = pattern.csv\n")
file(WRITE "${DEST}/pattern.csv" "0,0\n50,25\n100,45\n200,65\n400,95\n")
