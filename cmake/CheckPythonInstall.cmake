# Installs the build into a scratch prefix and checks that the Python package is there, that
# the install says what PYTHONPATH finds it, and that it works from there:
#   cmake -DBUILD=... -DPREFIX=... -DDIR=lib/python3/dist-packages -DPYTHON=... -P CheckPythonInstall.cmake
cmake_minimum_required(VERSION 3.22)

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
  OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()
string(FIND "${out}" "export PYTHONPATH=${PREFIX}/${DIR}" told)
if(told EQUAL -1)
  message(FATAL_ERROR "the install does not say which PYTHONPATH finds the package:\n${out}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "PYTHONPATH=${PREFIX}/${DIR}"
  "${PYTHON}" -c "import mudsetup, sys
assert mudsetup.__file__.startswith(sys.argv[1]), mudsetup.__file__
s = mudsetup.open(sys.argv[2])
assert s.validate() == [], s.validate()
s.export_geometry(sys.argv[1] + '/estuary.gpkg')
print(len(mudsetup.read_mesh(sys.argv[3]).nodes))"
  "${PREFIX}/${DIR}" "${PREFIX}/share/doc/mudsetup/examples/estuary.setup"
  "${PREFIX}/share/doc/mudsetup/examples/estuary.2dm"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed package does not work (${rc}): ${out}${err}")
endif()
