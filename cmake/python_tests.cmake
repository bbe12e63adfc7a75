# The Python tests import the harness (tests/harness) and the tools (make_host
# and the others in tools/); each script finds the modules of its own
# directory beside it. This is the one place that path is set.
set(PYTHON_TEST_PATH "PYTHONPATH=${CMAKE_SOURCE_DIR}/tests:${CMAKE_SOURCE_DIR}/tools")

# Registers every test_*.py script of `directory` as the CTest test
# <prefix>_<script name>, run by python3 with `environment` (a list of
# NAME=value settings) and the path above, after the CTest fixture named by
# the optional fourth argument.
function(add_python_tests prefix directory environment)
  file(GLOB scripts CONFIGURE_DEPENDS ${directory}/test_*.py)
  foreach(script ${scripts})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME ${prefix}_${name} COMMAND python3 ${script})
    set_tests_properties(${prefix}_${name} PROPERTIES
      ENVIRONMENT "${environment};${PYTHON_TEST_PATH}" TIMEOUT 300)
    if(ARGN)
      set_tests_properties(${prefix}_${name} PROPERTIES FIXTURES_REQUIRED ${ARGN})
    endif()
  endforeach()
endfunction()
