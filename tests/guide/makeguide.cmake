# makeguide on small guides: the shortcut table and the pictures go in, a guide without its
# shortcut line or with a missing picture fails the build and leaves no guide behind.
# Run as `cmake -DMAKEGUIDE=... -DWORK=... -P makeguide.cmake` (offscreen platform).
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/pictures")
# A 2 x 1 PNG picture.
file(WRITE "${WORK}/hex.b64" "iVBORw0KGgoAAAANSUhEUgAAAAIAAAABAQMAAADO7O3JAAAAA1BMVEX/AAAZ4gk3AAAACklEQVQI12NgAAAAAgAB4iG8MwAAAABJRU5ErkJggg==")
execute_process(COMMAND base64 -d "${WORK}/hex.b64" OUTPUT_FILE "${WORK}/pictures/hex.png" RESULT_VARIABLE decoded)
if(NOT decoded EQUAL 0)
    message(FATAL_ERROR "could not write the test picture")
endif()

function(run_makeguide name text expected_result)
    file(WRITE "${WORK}/${name}.md" "${text}")
    execute_process(COMMAND "${MAKEGUIDE}" "${WORK}/${name}.md" "${WORK}/${name}.pdf" "${WORK}/pictures"
                            "${WORK}/${name}.html"
                    RESULT_VARIABLE result ERROR_VARIABLE errors)
    if(NOT result EQUAL expected_result)
        message(FATAL_ERROR "${name}: makeguide exited ${result}, expected ${expected_result}: ${errors}")
    endif()
    set(errors "${errors}" PARENT_SCOPE)
endfunction()

# A good guide: PDF and HTML, the shortcut table from the menu's table, the picture inside the HTML.
run_makeguide(good "# Guide\n\nText.\n\n![A hex](hex.png)\n\n## Keys\n\n{{shortcuts}}\n\nEnd.\n" 0)
file(READ "${WORK}/good.pdf" pdf LIMIT 4 HEX)
if(NOT pdf STREQUAL "25504446")  # %PDF
    message(FATAL_ERROR "good: no PDF written")
endif()
file(READ "${WORK}/good.html" html)
foreach(needle "Ctrl+Shift+N" "Clear Map (Same settings)" "End Measuring" "data:image/png;base64," "End.")
    string(FIND "${html}" "${needle}" at)
    if(at LESS 0)
        message(FATAL_ERROR "good: the HTML guide lacks \"${needle}\"")
    endif()
endforeach()
string(FIND "${html}" "{{shortcuts}}" at)
if(NOT at LESS 0)
    message(FATAL_ERROR "good: the shortcut line was left in the guide")
endif()

# Without the shortcut line, or with a picture that is not there: an error, and no guide at all.
run_makeguide(noshortcuts "# Guide\n\nText.\n" 1)
run_makeguide(nopicture "# Guide\n\n![Gone](gone.png)\n\n{{shortcuts}}\n" 2)
string(FIND "${errors}" "gone.png" at)
if(at LESS 0)
    message(FATAL_ERROR "nopicture: the error does not name the missing picture: ${errors}")
endif()
foreach(name noshortcuts nopicture)
    foreach(ext pdf html pdf.part)
        if(EXISTS "${WORK}/${name}.${ext}")
            message(FATAL_ERROR "${name}: ${name}.${ext} was left behind")
        endif()
    endforeach()
endforeach()
