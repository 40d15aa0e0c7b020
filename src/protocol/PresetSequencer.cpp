#include "PresetSequencer.h"
