# Settings every target shares, gathered in one INTERFACE target.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

option(KETAWAZA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(KETAWAZA_FUZZ "Build only the core library and the libFuzzer targets (clang)" OFF)

add_library(ketawaza_common_config INTERFACE)
target_compile_options(ketawaza_common_config INTERFACE -Wall -Wextra -Wpedantic)
# Qt builds everything position independent; without this, every call between our own functions
# stays out of line because the compiler must assume a shared library could replace the callee.
target_compile_options(ketawaza_common_config INTERFACE
  $<$<CXX_COMPILER_ID:GNU,Clang>:-fno-semantic-interposition>)
target_compile_definitions(ketawaza_common_config INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
if(KETAWAZA_SANITIZE)
  target_compile_options(ketawaza_common_config INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(ketawaza_common_config INTERFACE -fsanitize=address,undefined)
endif()
if(KETAWAZA_FUZZ)
  # Coverage for libFuzzer in the core library too; only the fuzz targets link the fuzzer's main.
  target_compile_options(ketawaza_common_config INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(ketawaza_common_config INTERFACE -fsanitize=address,undefined)
endif()
