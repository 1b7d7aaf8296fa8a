# Writes the copyright file: HEADER (the program's paragraphs, ending with the
# font's Files line) followed by the Copyright and License fields of the
# font's own copyright file FONT_LICENCE.
#   cmake -DHEADER=copyright.in -DFONT_LICENCE=LICENSE.spleen -DOUTPUT=copyright -P copyright.cmake
file(READ ${HEADER} header)
file(READ ${FONT_LICENCE} font)
string(FIND "${font}" "\nCopyright:" start)
if(start LESS 0)
  message(FATAL_ERROR "${FONT_LICENCE} holds no Copyright field")
endif()
math(EXPR start "${start} + 1")
string(SUBSTRING "${font}" ${start} -1 fields)
file(WRITE ${OUTPUT} "${header}${fields}")
