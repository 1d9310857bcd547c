# The browser build's libraries, under the target names the desktop build finds with
# pkg-config and find_package, so that the rest of CMakeLists.txt is the same for both.
#   PIE_WEB_PREFIX  Bullet, libzip, zlib and libcrypto built for the web (tools/web_deps.sh)
#   PIE_WEB_DATA    the asset packages of a desktop build (its data/ folder), packed into the page
set(PIE_WEB_PREFIX "" CACHE PATH "Libraries built for the web")
set(PIE_WEB_DATA "" CACHE PATH "Asset packages (a desktop build's data folder)")
if(NOT EXISTS "${PIE_WEB_PREFIX}/lib/libcrypto.a" OR NOT EXISTS "${PIE_WEB_DATA}/Android/hashlist.json")
  message(FATAL_ERROR "set PIE_WEB_PREFIX and PIE_WEB_DATA (tools/build_web.sh does)")
endif()

# Exceptions are caught by the game (a broken save, a bad routine); Emscripten turns them off
# unless asked.
add_compile_options(-fexceptions)
# Its libc++ offers coroutines only as <experimental/coroutine> (see framework/Coroutine.h).
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
# A menu's Open with its own arguments hides the base's Open() on purpose: the reward screens
# are opened with what they show, some through default arguments as Open(). GCC's -Wall says
# nothing of it; clang's does.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-overloaded-virtual>)
add_link_options(-fexceptions)

# Header-only libraries come from the machine's Debian packages; only their folders are put
# on the include path, never /usr/include itself (its C library is not the browser's).
set(host_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${host_headers}")
foreach(dir nlohmann glm stb)
  if(NOT IS_DIRECTORY "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing (tools/deps.sh installs it)")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${host_headers}/${dir}" SYMBOLIC)
endforeach()

function(pie_interface name)
  add_library(${name} INTERFACE IMPORTED)
  cmake_parse_arguments(arg "" "" "INCLUDE;LINK" ${ARGN})
  if(arg_INCLUDE)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDE}")
  endif()
  if(arg_LINK)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${arg_LINK}")
  endif()
endfunction()

set(lib "${PIE_WEB_PREFIX}/lib")
add_library(web-stb STATIC cmake/WebStb.c)
target_include_directories(web-stb PUBLIC "${host_headers}/stb")
target_compile_options(web-stb PRIVATE -w)
pie_interface(PkgConfig::SDL2)
pie_interface(PkgConfig::EPOXY)
pie_interface(PkgConfig::STB INCLUDE "${host_headers}/stb" LINK web-stb)
pie_interface(nlohmann_json::nlohmann_json INCLUDE "${host_headers}")
pie_interface(glm::glm INCLUDE "${host_headers}")
pie_interface(Threads::Threads)
pie_interface(OpenSSL::Crypto INCLUDE "${PIE_WEB_PREFIX}/include" LINK "${lib}/libcrypto.a")
pie_interface(PkgConfig::BULLET INCLUDE "${PIE_WEB_PREFIX}/include/bullet"
              LINK "${lib}/libBulletDynamics.a;${lib}/libBulletCollision.a;${lib}/libLinearMath.a")
pie_interface(PkgConfig::OPENAL LINK "-lopenal")
pie_interface(PkgConfig::LIBZIP INCLUDE "${PIE_WEB_PREFIX}/include" LINK "${lib}/libzip.a;${lib}/libz.a")

# The program as a page's script: WebGL 2, Emscripten's OpenAL, saves in IndexedDB, the asset
# packages and fonts preloaded into its file system. The page (web/) starts it.
function(pie_web_program target)
  set(fonts /usr/share/fonts/truetype/comfortaa)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sFORCE_FILESYSTEM=1 -lidbfs.js -lopenal -sINVOKE_RUN=0 -sEXIT_RUNTIME=0 -sENVIRONMENT=web
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','callMain']"
    "SHELL:--preload-file ${PIE_WEB_DATA}@/data"
    # The built-in store beside the program, as installed: what the packages name by path
    # (templates inside templates) and the ad stand-ins' data are read from it.
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
    "SHELL:--preload-file ${fonts}/Comfortaa-Regular.ttf@${fonts}/Comfortaa-Regular.ttf"
    "SHELL:--preload-file ${fonts}/Comfortaa-Bold.ttf@${fonts}/Comfortaa-Bold.ttf")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${PIE_WEB_DATA}/Android/hashlist.json")
endfunction()
