#pragma once

// The program's own platform/Color.h, named as one of the libraries' headers
// is: the libraries' headers name theirs with the qv8/ prefix, so this one is
// never taken in their place.
#error "a library header took the program's own platform/Color.h"
