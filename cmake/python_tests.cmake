# Registers every test_*.py script of `directory` as the CTest test
# <prefix>_<script name>, run by python3 with `environment` (a list of
# NAME=value settings).
function(add_python_tests prefix directory environment)
  file(GLOB scripts CONFIGURE_DEPENDS ${directory}/test_*.py)
  foreach(script ${scripts})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME ${prefix}_${name} COMMAND python3 ${script})
    set_tests_properties(${prefix}_${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 300)
  endforeach()
endfunction()
