// Qt's own code is not instrumented by the address sanitizer: a control it
// goes on using after a handler freed it shows only if the freed memory no
// longer reads as the control. Filled, it does.
extern "C" const char* __asan_default_options() { return "max_free_fill_size=1048576:free_fill_byte=190"; }
