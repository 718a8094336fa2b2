# Sanitizer and fuzzing builds, each in a build directory of its own:
#   -DVELORA_SANITIZE=address   AddressSanitizer with UndefinedBehaviorSanitizer
#   -DVELORA_SANITIZE=thread    ThreadSanitizer
#   -DVELORA_FUZZ=ON            libFuzzer targets in fuzz/ (clang; combine with address)
# Any report aborts the process, so a test or fuzz run with a finding fails.
set(VELORA_SANITIZE "" CACHE STRING "Sanitizers to build with: empty, address or thread")
set_property(CACHE VELORA_SANITIZE PROPERTY STRINGS "" address thread)
option(VELORA_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

if(VELORA_SANITIZE STREQUAL "address")
    # vptr checks need type information from every library, and Qt's is not instrumented.
    set(_velora_san -fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=all)
elseif(VELORA_SANITIZE STREQUAL "thread")
    set(_velora_san -fsanitize=thread)
elseif(VELORA_SANITIZE)
    message(FATAL_ERROR "VELORA_SANITIZE must be empty, address or thread, not '${VELORA_SANITIZE}'")
endif()

if(VELORA_SANITIZE)
    add_compile_options(${_velora_san} -fno-omit-frame-pointer)
    add_link_options(${_velora_san})
    # The sanitized builds are the ones CI runs the whole suite in, so their Q_ASSERTs (the
    # lock taken twice, a GUI-thread function called from the worker) stay on.
    add_compile_definitions(QT_FORCE_ASSERTS)
endif()

if(VELORA_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "VELORA_FUZZ needs clang (configure with CXX=clang++)")
    endif()
    # Coverage feedback for libFuzzer in every library; fuzz targets link the fuzzer itself.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Linked into every target that links the engine: the end of a QThread made visible to TSan
# (see tsan_qt_locks.cpp).
function(velora_add_tsan_support target)
    if(VELORA_SANITIZE STREQUAL "thread")
        add_library(velora_tsan_support OBJECT ${PROJECT_SOURCE_DIR}/cmake/tsan_qt_locks.cpp)
        target_link_libraries(velora_tsan_support PRIVATE Qt6::Core ${CMAKE_DL_LIBS})
        target_link_libraries(${target} PUBLIC velora_tsan_support)
    endif()
endfunction()
