// AtsBus: named, typed values shared between behaviours. PLACEHOLDER until the value bus is built.
#pragma once

class AtsBus {
  public:
    AtsBus() = default;
    AtsBus(const AtsBus&) = delete;
    AtsBus& operator=(const AtsBus&) = delete;
};
