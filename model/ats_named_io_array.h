// AtsNamedIoArray: an AtsIoArray with a table from names to element indices.
// PLACEHOLDER until the panel and sound arrays are built.
#pragma once

#include "model/ats_io_array.h"

class AtsNamedIoArray : public AtsIoArray {
  public:
    using AtsIoArray::AtsIoArray;
};
