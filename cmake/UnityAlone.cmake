# Sources compiled on their own in a batched build (see VN_UNITY_BUILD in Vantrell.cmake).
# Sources whose sanitizer-instrumented copies test programs link in place of the program's own
# (tests/CMakeLists.txt): the program's copy must be an object of its own for the linker to
# leave it out. The instrumented copies themselves are batched.
set(VN_UNITY_REPLACED
  src/catalogue/ProductsProgress.cpp
  src/common/Log.cpp
  src/common/Messages.cpp
  src/common/ShellQuote.cpp
  src/common/StdioFile.cpp
  src/common/WordWrap.cpp
  src/common/error.cpp
  src/common/fileops.cpp
  src/common/utils.cpp
  src/packages/FetchedPackageListener.cpp
  src/webui/SelfUpgradeTask.cpp
)
# Sources that define a file-local name which another source of their folder defines too: the
# program and the sanitizer copies compile them on their own. Name a new file-local name apart
# instead of listing its source here.
set(VN_UNITY_CLASHES
)
set(VN_UNITY_ALONE ${VN_UNITY_REPLACED} ${VN_UNITY_CLASHES})
