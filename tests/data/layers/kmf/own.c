#include "kmf/kmf.h"
#include <stdio.h>
