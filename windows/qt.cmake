# The static Qt for mingw from scripts/build-qt-windows: Core, Gui and Widgets
# with the Windows platform, the Windows styles and the GIF and JPEG readers,
# linked into each program (the platform and image plugins come with Qt6::Gui).
# Its tools (moc, uic, rcc) are the host's, from Debian's qt6-base-dev-tools.
if(NOT EXISTS ${CVX_WINDOWS_QT_PREFIX}/lib/cmake/Qt6/Qt6Config.cmake)
  message(FATAL_ERROR "No Qt for mingw in ${CVX_WINDOWS_QT_PREFIX}: run scripts/build-qt-windows")
endif()
list(APPEND CMAKE_PREFIX_PATH ${CVX_WINDOWS_QT_PREFIX})
list(APPEND CMAKE_FIND_ROOT_PATH ${CVX_WINDOWS_QT_PREFIX})
set(QT_HOST_PATH /usr CACHE PATH "Where the host's Qt tools are")
file(GLOB cvx_host_info /usr/lib/*/cmake/Qt6HostInfo/Qt6HostInfoConfig.cmake)
if(NOT cvx_host_info)
  message(FATAL_ERROR "The host's Qt tools are missing: install qt6-base-dev and qt6-base-dev-tools")
endif()
list(GET cvx_host_info 0 cvx_host_info)
get_filename_component(cvx_host_cmake_dir ${cvx_host_info} DIRECTORY)
get_filename_component(cvx_host_cmake_dir ${cvx_host_cmake_dir} DIRECTORY)
set(QT_HOST_PATH_CMAKE_DIR ${cvx_host_cmake_dir} CACHE PATH "The host Qt's CMake packages")
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)

# Qt's own libjpeg (Qt installs the library; build-qt-windows adds its headers),
# for the skin library's check that a JPEG is whole.
find_library(CVX_QT_LIBJPEG NAMES Qt6BundledLibjpeg PATHS ${CVX_WINDOWS_QT_PREFIX}/lib NO_DEFAULT_PATH REQUIRED)
add_library(JPEG::JPEG STATIC IMPORTED)
set_target_properties(JPEG::JPEG PROPERTIES
  IMPORTED_LOCATION ${CVX_QT_LIBJPEG}
  INTERFACE_INCLUDE_DIRECTORIES ${CVX_WINDOWS_QT_PREFIX}/include/libjpeg)

# Qt's own libpng, on Qt's own zlib (its names prefixed z_), for the skin
# library's check that a PNG is whole.
find_library(CVX_QT_LIBPNG NAMES Qt6BundledLibpng PATHS ${CVX_WINDOWS_QT_PREFIX}/lib NO_DEFAULT_PATH REQUIRED)
find_library(CVX_QT_ZLIB NAMES Qt6BundledZLIB PATHS ${CVX_WINDOWS_QT_PREFIX}/lib NO_DEFAULT_PATH REQUIRED)
add_library(PNG::PNG STATIC IMPORTED)
set_target_properties(PNG::PNG PROPERTIES
  IMPORTED_LOCATION ${CVX_QT_LIBPNG}
  INTERFACE_INCLUDE_DIRECTORIES ${CVX_WINDOWS_QT_PREFIX}/include/libpng
  INTERFACE_LINK_LIBRARIES ${CVX_QT_ZLIB})
