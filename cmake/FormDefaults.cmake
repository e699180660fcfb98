# The window's preset texts of the width, height and colour fields, read
# from ui/Main.ui, the one place they are written: both windows show them
# (uic and ui/win32 read Main.ui), and the command line takes them as its
# defaults through the generated header tarvo/FormDefaults.h.
#   tarvo_form_defaults(<Main.ui> <header>)
function(tarvo_form_defaults form_description header)
  file(READ ${form_description} form)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${form_description})
  set(lines "")
  foreach(field Edit2:kDefaultWidth Edit3:kDefaultHeight Edit5:kDefaultFindColour Edit6:kDefaultReplacementColour)
    string(REPLACE ":" ";" field "${field}")
    list(GET field 0 widget)
    list(GET field 1 constant)
    string(FIND "${form}" "name=\"${widget}\">" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${form_description} has no widget ${widget}")
    endif()
    string(SUBSTRING "${form}" ${at} -1 rest)
    # The widget's first text property; no widget sits inside an edit field.
    if(NOT rest MATCHES "<property name=\"text\">[ \t\r\n]*<string[^>]*>([^<]*)</string>")
      message(FATAL_ERROR "${form_description}: ${widget} has no text")
    endif()
    string(APPEND lines "inline constexpr std::string_view ${constant} = \"${CMAKE_MATCH_1}\";\n")
  endforeach()
  file(CONFIGURE OUTPUT ${header} CONTENT [=[
// Generated from ui/Main.ui by cmake/FormDefaults.cmake: the window's preset
// texts, which the command line takes as its defaults.
#pragma once

#include <string_view>

namespace tarvo {

@lines@
}  // namespace tarvo
]=] @ONLY)
endfunction()
