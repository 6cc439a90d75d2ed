# Writes a man page from a template whose @HELP@ becomes the program's own --help text, so that the
# page lists exactly the commands the program has.
#     cmake -DPROGRAM=tavelin-cli -DTEMPLATE=tavelin-cli.1.in -DOUTPUT=tavelin-cli.1 -P makeman.cmake
execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help failed")
endif()
execute_process(COMMAND "${PROGRAM}" --version OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE)
# roff: a backslash is written \e, and a line must not start with a control character.
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
string(REGEX REPLACE "\n$" "" help "${help}")
file(READ "${TEMPLATE}" page)
string(REPLACE "@HELP@" "${help}" page "${page}")
string(REPLACE "@VERSION@" "${version}" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
