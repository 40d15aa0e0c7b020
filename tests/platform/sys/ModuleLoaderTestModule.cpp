// A tiny library for the module loader's tests: one data and one function export.
extern "C" {
__attribute__((visibility("default"))) int qv8_test_value = 42;
__attribute__((visibility("default"))) int qv8_test_add(int a, int b) { return a + b; }
}
