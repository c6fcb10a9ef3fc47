#include "app/DideveRid.h"

#include <cstdio>

DideveRid::DideveRid() = default;

DideveRid::~DideveRid() { printf("APP::~DideveRid()\n"); }
