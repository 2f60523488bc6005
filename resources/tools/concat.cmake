# Joins the style-sheet parts into one file.
file(WRITE ${OUT} "")
foreach(p IN LISTS PARTS)
  file(READ ${p} text)
  file(APPEND ${OUT} "${text}\n")
endforeach()
