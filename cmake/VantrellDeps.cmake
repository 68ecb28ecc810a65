# Every dependency is a Debian package installed by scripts/install-deps.
find_package(Threads REQUIRED)
find_package(Boost 1.74 REQUIRED COMPONENTS filesystem thread regex)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(EXPAT REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(RPM REQUIRED IMPORTED_TARGET rpm)

find_path(TINYXML_INCLUDE_DIR tinyxml.h REQUIRED)
find_library(TINYXML_LIBRARY tinyxml REQUIRED)
add_library(vn_tinyxml INTERFACE)
target_include_directories(vn_tinyxml INTERFACE ${TINYXML_INCLUDE_DIR})
# Debian builds libtinyxml with std::string support
target_compile_definitions(vn_tinyxml INTERFACE TIXML_USE_STL)
target_link_libraries(vn_tinyxml INTERFACE ${TINYXML_LIBRARY})

find_library(PAM_LIBRARY pam REQUIRED)

# The file name the dynamic loader knows a library file by (its SONAME).
function(vn_file_soname var file)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${file} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT dump MATCHES "SONAME +([^ \n]+)")
    message(FATAL_ERROR "no SONAME in ${file}")
  endif()
  set(${var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# The SONAME of an imported library target.
function(vn_soname var target)
  foreach(property IMPORTED_LOCATION_RELEASE IMPORTED_LOCATION IMPORTED_LOCATION_NOCONFIG)
    get_target_property(file ${target} ${property})
    if(file)
      break()
    endif()
  endforeach()
  if(NOT file)
    message(FATAL_ERROR "no library file for ${target}")
  endif()
  vn_file_soname(soname ${file})
  set(${var} ${soname} PARENT_SCOPE)
endfunction()

# The SONAME of library `name` (lib<name>.so) among the files that pkg-config listed for a
# module (<prefix>_LINK_LIBRARIES).
function(vn_pkg_soname var files name)
  foreach(file IN LISTS files)
    get_filename_component(base ${file} NAME)
    if(base STREQUAL "lib${name}.so")
      vn_file_soname(soname ${file})
      set(${var} ${soname} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no lib${name}.so among ${files}")
endfunction()

# Libraries only some work modes use are opened by the program when such a mode first needs
# them (src/common/SharedLibrary.h), not named by the executable: the build takes only their
# headers and the names to open them by.
vn_soname(VN_CURL_SONAME CURL::libcurl)
vn_soname(VN_BOOST_REGEX_SONAME Boost::regex)
vn_pkg_soname(VN_RPM_SONAME "${RPM_LINK_LIBRARIES}" rpm)
vn_pkg_soname(VN_RPMIO_SONAME "${RPM_LINK_LIBRARIES}" rpmio)
add_library(vn_opened_headers INTERFACE)
target_include_directories(vn_opened_headers INTERFACE
  $<TARGET_PROPERTY:CURL::libcurl,INTERFACE_INCLUDE_DIRECTORIES>
  $<TARGET_PROPERTY:Boost::regex,INTERFACE_INCLUDE_DIRECTORIES>
  $<TARGET_PROPERTY:PkgConfig::RPM,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_options(vn_opened_headers INTERFACE ${RPM_CFLAGS_OTHER})
# The files that open them learn their names. Given to every target, not to those files alone:
# a source with definitions of its own could not be compiled in its folder's batch.
target_compile_definitions(vn_opened_headers INTERFACE
  VN_BOOST_REGEX_SONAME="${VN_BOOST_REGEX_SONAME}" VN_CURL_SONAME="${VN_CURL_SONAME}"
  VN_RPM_SONAME="${VN_RPM_SONAME}" VN_RPMIO_SONAME="${VN_RPMIO_SONAME}")

set(VN_EXTERNAL_LIBS
    Boost::filesystem Boost::thread vn_opened_headers
    OpenSSL::SSL OpenSSL::Crypto ZLIB::ZLIB EXPAT::EXPAT
    vn_tinyxml ${PAM_LIBRARY} Threads::Threads)
