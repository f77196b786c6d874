# A host project of its own, built against an installed Talvo: finds the package, links the database
# layer and the host database library, and loads the installed plug-in module.
cmake_minimum_required(VERSION 3.25)
project(talvo_consumer LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(Talvo REQUIRED)
add_executable(consumer main.cpp)
target_link_libraries(consumer PRIVATE Talvo::talvo_hostdb Talvo::talvo_db Talvo::talvo_vcl ${CMAKE_DL_LIBS})
target_compile_definitions(consumer PRIVATE TALVO_MODULE="$<TARGET_FILE:Talvo::talvo>")
