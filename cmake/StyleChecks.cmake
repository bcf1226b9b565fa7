# Style checks run as tests: clang-format over the C++ sources and qmllint over the QML
# files. qmllint reads the built module (qmldir and qmltypes) to know the app's C++ types.
add_test(NAME style_clang_format COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-format.sh)

file(GLOB_RECURSE qml_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.qml)
add_test(NAME style_qmllint
         COMMAND ${PROJECT_SOURCE_DIR}/scripts/lint-qml.py $<TARGET_FILE:Qt6::qmllint>
                 -I ${PROJECT_BINARY_DIR}/src -I ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_QML}
                 ${qml_files})
