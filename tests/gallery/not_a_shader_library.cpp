// A shared library that loads and is no shader library: it exports no class entry points.
extern "C" int oxa_tools_test_answer() { return 42; }
