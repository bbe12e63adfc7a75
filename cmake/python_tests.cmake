# Registers every test_*.py script of `directory` as the CTest test
# <prefix>_<script name>, run with `environment` (a list of NAME=value
# settings) by python3, or by the interpreter given after it.
function(add_python_tests prefix directory environment)
  set(interpreter python3)
  if(ARGC GREATER 3)
    set(interpreter ${ARGV3})
  endif()
  file(GLOB scripts CONFIGURE_DEPENDS ${directory}/test_*.py)
  foreach(script ${scripts})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME ${prefix}_${name} COMMAND ${interpreter} ${script})
    set_tests_properties(${prefix}_${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 300)
  endforeach()
endfunction()
