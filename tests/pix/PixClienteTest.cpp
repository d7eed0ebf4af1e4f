#include "PixPspFixture.h"
