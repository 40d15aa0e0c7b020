#include "Scales.h"
