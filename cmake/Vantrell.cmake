# Helpers shared by every folder of the project.

set(VN_ALL_LIBS "" CACHE INTERNAL "")

function(vn_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(VN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The checked-pointer header reports its own path the way an includer names it: the bare name
# from src/common, "../common/checked_pointer" from everywhere else.
function(vn_checked_pointer_name target folder)
  if(folder STREQUAL "common")
    target_compile_definitions(${target} PRIVATE VN_CHECKED_POINTER_HEADER="checked_pointer")
  else()
    target_compile_definitions(${target} PRIVATE VN_CHECKED_POINTER_HEADER="../common/checked_pointer")
  endif()
endfunction()

# A folder library compiles its sources in batches of VN_UNITY_BATCH (a clean build compiles the
# shared headers and their inline code once per batch instead of once per source, which is most
# of its work; batches of 32 took an eighth less compile time than batches of 16, and the test
# programs' a quarter less, while larger ones saved nothing more and left a two-core build less
# to run side by side). A batch is one translation unit: the file-local names of a folder's sources (an
# anonymous namespace's logging source name, a helper) must differ from one source to the next,
# and a source added with a name that another one of its folder already uses fails to compile
# in the batch with a "redefinition" error: name it apart. The sources listed in
# UnityAlone.cmake are compiled on their own. Developers who rebuild single files often can
# turn batching off with -DVN_UNITY_BUILD=OFF.
option(VN_UNITY_BUILD "Compile sources in batches: folder libraries, sanitizer copies, test programs" ON)
set(VN_UNITY_BATCH 32)
include(UnityAlone)

# Batches of `size` sources for `target` (when VN_UNITY_BUILD is on); its sources whose paths
# (from the project's top) are in the list variable named by `alone` are compiled on their own.
function(vn_unity_batches target size alone)
  if(NOT VN_UNITY_BUILD)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${size})
  get_target_property(srcs ${target} SOURCES)
  list(FILTER srcs EXCLUDE REGEX "^[$]<")
  foreach(src IN LISTS srcs)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    if(rel IN_LIST ${alone})
      set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# src/<folder> -> static library vn_<folder>, which links the libraries of the folders made
# before it: the floors below (VN_FOLDERS). src/main/main.cpp belongs to the executable.
function(vn_add_folder_library folder)
  set(dir ${CMAKE_SOURCE_DIR}/src/${folder})
  if(NOT IS_DIRECTORY ${dir})
    return()
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  # src/main/main.cpp belongs to the executable, src/<folder>/programs/ to programs of their own.
  list(FILTER srcs EXCLUDE REGEX "/src/main/main\\.cpp$|/src/[^/]+/programs/")
  if(NOT srcs)
    return()
  endif()
  set(lib vn_${folder})
  add_library(${lib} STATIC ${srcs})
  vn_unity_batches(${lib} ${VN_UNITY_BATCH} VN_UNITY_ALONE)
  target_include_directories(${lib} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${lib} PUBLIC ${VN_ALL_LIBS} ${VN_EXTERNAL_LIBS})
  vn_warnings(${lib})
  vn_checked_pointer_name(${lib} ${folder})
  set(VN_ALL_LIBS ${VN_ALL_LIBS} ${lib} CACHE INTERNAL "")
endfunction()

# A program links every folder library, the top floor first; each brings the floors below it.
function(vn_link_all target)
  set(libs ${VN_ALL_LIBS})
  list(REVERSE libs)
  target_link_libraries(${target} PRIVATE ${libs} ${VN_EXTERNAL_LIBS})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  foreach(lib IN LISTS VN_ALL_LIBS)
    add_dependencies(${target} ${lib})
  endforeach()
endfunction()

# A library that takes its sources from several folders (the sanitizer copies in
# tests/CMakeLists.txt) compiles them in batches of up to VN_UNITY_BATCH sources of one folder each, by the
# same rule as a folder library, except that the sources of VN_UNITY_REPLACED are batched too
# (only the program's own copies of them must be objects of their own). A source that another
# target of the directory has already put in a batch keeps that batch's name; any choice of a
# folder's sources batches without a clash.
function(vn_unity_by_folder target)
  if(NOT VN_UNITY_BUILD)
    return()
  endif()
  get_target_property(srcs ${target} SOURCES)
  list(FILTER srcs EXCLUDE REGEX "^[$]<")
  foreach(src IN LISTS srcs)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    # Generated sources stay on their own.
    string(FIND "${src}" "${CMAKE_BINARY_DIR}/" generated)
    if(generated EQUAL 0 OR rel IN_LIST VN_UNITY_CLASHES)
      continue()
    endif()
    get_source_file_property(group ${src} UNITY_GROUP)
    if(group)
      continue()
    endif()
    get_filename_component(dir ${rel} DIRECTORY)
    string(MAKE_C_IDENTIFIER "${target}_${dir}" key)
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
    endif()
    math(EXPR batch "${count_${key}} / ${VN_UNITY_BATCH}")
    math(EXPR count_${key} "${count_${key}} + 1")
    set_source_files_properties(${src} PROPERTIES UNITY_GROUP ${key}_${batch})
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()
