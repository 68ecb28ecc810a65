# Test files compiled on their own when test programs compile in batches (tests/CMakeLists.txt).
# The test main of the support library: a program with a main of its own (the web engine's
# benchmark) links the library without it, which only an object of its own allows.
# No test file: a test file whose file-local names another test file of its program defines too
# keeps them in a namespace named after the file ("Named, not anonymous"), where no other file
# of a batch meets them.
set(VN_TEST_UNITY_ALONE
  tests/support/test_main.cpp
)
