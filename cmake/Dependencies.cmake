# Every library comes from the system (Debian packages installed by scripts/install-deps).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
find_package(box2d REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(glm REQUIRED)
find_package(CLI11 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

# Recast/Detour ship no CMake or pkg-config files in Debian; name the libraries directly.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd DetourTileCache)
  find_library(${lib}_LIBRARY ${lib} REQUIRED)
  add_library(recast::${lib} UNKNOWN IMPORTED)
  set_target_properties(recast::${lib} PROPERTIES IMPORTED_LOCATION ${${lib}_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${RECAST_INCLUDE_DIR})
endforeach()

find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
add_library(stb INTERFACE)
target_include_directories(stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})

find_path(TWEENY_INCLUDE_DIR tweeny.h PATH_SUFFIXES tweeny REQUIRED)
add_library(tweeny_headers INTERFACE)
target_include_directories(tweeny_headers SYSTEM INTERFACE ${TWEENY_INCLUDE_DIR})

# Debian's Dear ImGui is a static library that already holds the SDL2 and OpenGL3 backends.
pkg_check_modules(IMGUI REQUIRED imgui)
add_library(imgui_sys INTERFACE)
find_path(IMGUI_BACKENDS_DIR imgui_impl_opengl3.h PATH_SUFFIXES imgui/backends REQUIRED)
target_include_directories(imgui_sys SYSTEM INTERFACE ${IMGUI_INCLUDE_DIRS} ${IMGUI_BACKENDS_DIR})
target_link_libraries(imgui_sys INTERFACE ${IMGUI_LINK_LIBRARIES} SDL2::SDL2 PkgConfig::EPOXY ${CMAKE_DL_LIBS})

# The SDK bridge's Java interop. The engine needs only the JNI headers; the JNI test suite also
# links the JDK's libjvm and compiles our Java classes, so javac and libjvm must be one JDK.
find_package(Java COMPONENTS Development QUIET)
if(Java_JAVAC_EXECUTABLE AND NOT JAVA_HOME)
  file(REAL_PATH ${Java_JAVAC_EXECUTABLE} TAGALONG_JAVAC_REAL)
  get_filename_component(JAVA_HOME ${TAGALONG_JAVAC_REAL} DIRECTORY)
  get_filename_component(JAVA_HOME ${JAVA_HOME} DIRECTORY)
endif()
find_package(JNI COMPONENTS JVM QUIET)
add_library(jni_headers INTERFACE)
if(Java_FOUND AND JNI_FOUND)
  set(TAGALONG_HAVE_JDK ON)
  target_include_directories(jni_headers SYSTEM INTERFACE ${JNI_INCLUDE_DIRS})
  target_compile_definitions(jni_headers INTERFACE TAGALONG_HAS_JNI)
  message(STATUS "JDK for the SDK bridge: ${JAVA_HOME}")
else()
  set(TAGALONG_HAVE_JDK OFF)
  message(STATUS "No JDK found (install default-jdk-headless): the Java interop is built without JNI and the JNI test suite is skipped")
endif()
