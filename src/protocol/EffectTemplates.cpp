#include "LUnitControl.h"
