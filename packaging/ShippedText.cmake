# tarvo_shipped_text(SOURCE NAME [OPTION...]): NAME in the current build
# folder, made from the Markdown file SOURCE by shipped-text.py with OPTION
# (--windows) and the PATH=SHIPPEDPATH pairs in tarvo_carried, which the
# package carries beside it; its path is appended to tarvo_shipped_texts.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(tarvo_shipped_text_script ${CMAKE_CURRENT_LIST_DIR}/shipped-text.py)

function(tarvo_shipped_text source name)
  add_custom_command(OUTPUT ${name}
    COMMAND Python3::Interpreter ${tarvo_shipped_text_script} ${ARGN} ${source}
            ${CMAKE_CURRENT_BINARY_DIR}/${name} ${tarvo_carried}
    DEPENDS ${source} ${tarvo_shipped_text_script}
    VERBATIM)
  set(tarvo_shipped_texts ${tarvo_shipped_texts} ${CMAKE_CURRENT_BINARY_DIR}/${name} PARENT_SCOPE)
endfunction()
