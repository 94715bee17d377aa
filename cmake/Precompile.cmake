# Precompiled headers (QUILLMAR_PCH): GoogleTest's header, and the Qt headers of the tests over
# the application, are parsed once per group of test targets instead of once per source.
#
# A precompiled header is only valid for compiles with the same flags and macros (the position-
# independent code flag that Qt asks for among them), so there is one header per group:
#  - test code over the application (Qt and GoogleTest; built by quillmar_pch_qt_tests);
#  - test code over the model libraries (GoogleTest; built by quillmar_pch_tests).
# GCC is told (-Winvalid-pch, with -Werror) when a header does not fit a compile, so a target put
# in the wrong group fails to build instead of silently parsing everything again.
# The application's libraries compile without one: with GCC, the sanitizers and debug information
# the Qt header weighs 200 MB, and loading it costs a source that includes little or no Qt (most
# of app/) more than parsing its own includes; measured, the libraries built slower with it.
# Sources still include what they use: a build with QUILLMAR_PCH=OFF must compile as well.

# The Qt headers most of the application's sources include; each pulls in most of QtCore and
# QtGui as well.
set(QUILLMAR_QT_PCH_HEADERS
  <QApplication> <QCheckBox> <QComboBox> <QDialog> <QImage> <QKeyEvent> <QLabel> <QLineEdit>
  <QMainWindow> <QMouseEvent> <QPainter> <QPlainTextEdit> <QPushButton> <QString> <QTimer>
  <QWidget>)
set(QUILLMAR_GTEST_PCH_HEADERS <gtest/gtest.h>)

# ccache caches a compile that uses a precompiled header only when it may ignore the header's
# macros and time stamps (it hashes the header file itself); a target of ours that compiles through
# ccache gets that setting for its own compiles.
function(quillmar_precompiled_header_launcher target)
  get_target_property(launcher ${target} CXX_COMPILER_LAUNCHER)
  if(launcher MATCHES "ccache")
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;${launcher}")
  endif()
endfunction()

# quillmar_precompile(TARGET OWNER): TARGET uses the precompiled header that OWNER builds.
function(quillmar_precompile target owner)
  target_precompile_headers(${target} REUSE_FROM ${owner})
  quillmar_precompiled_header_launcher(${target})
endfunction()

# Called at the end of tests/CMakeLists.txt, where GoogleTest is found. Every GoogleTest target
# below FOLDER (executables and helper libraries) reuses the header of its group: over the
# application when it links quillmar_app or quillmar_platform (their macros and flags), else over
# the model libraries. A target that uses Qt without the platform layer has flags of its own and
# keeps compiling without a precompiled header.
function(quillmar_precompile_tests folder)
  set(owner_source ${PROJECT_SOURCE_DIR}/cmake/PrecompiledHeaderOwner.cpp)
  add_library(quillmar_pch_tests OBJECT ${owner_source})
  target_link_libraries(quillmar_pch_tests PRIVATE GTest::gtest)
  target_precompile_headers(quillmar_pch_tests PRIVATE ${QUILLMAR_GTEST_PCH_HEADERS})
  quillmar_precompiled_header_launcher(quillmar_pch_tests)
  add_library(quillmar_pch_qt_tests OBJECT ${owner_source})
  target_link_libraries(quillmar_pch_qt_tests PRIVATE quillmar_platform GTest::gtest)
  target_precompile_headers(quillmar_pch_qt_tests PRIVATE ${QUILLMAR_GTEST_PCH_HEADERS}
                                                          ${QUILLMAR_QT_PCH_HEADERS})
  quillmar_precompiled_header_launcher(quillmar_pch_qt_tests)

  set(pending ${folder})
  while(pending)
    list(POP_FRONT pending directory)
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    list(APPEND pending ${subdirectories})
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY)$" OR target MATCHES "^quillmar_pch_")
        continue()
      endif()
      get_target_property(libraries ${target} LINK_LIBRARIES)
      if(NOT libraries MATCHES "(^|;)(GTest::|quillmar_test_support|quillmar_qt_test_main)")
        continue()
      endif()
      if(libraries MATCHES "(^|;)quillmar_(app|platform)(;|$)")
        quillmar_precompile(${target} quillmar_pch_qt_tests)
      elseif(NOT libraries MATCHES "(^|;)(Qt6::|quillmar_qt_test_main)")
        quillmar_precompile(${target} quillmar_pch_tests)
      endif()
    endforeach()
  endwhile()
endfunction()
