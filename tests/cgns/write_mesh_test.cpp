#include "cgns_fixture.h"
