# Run by ctest after the discovered tests of test_concurrency are defined (their names are in
# test_concurrency_TESTS): gives them the label `concurrency`.
if(test_concurrency_TESTS)
  set_tests_properties(${test_concurrency_TESTS} PROPERTIES LABELS concurrency)
endif()
