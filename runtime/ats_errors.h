// The kinds of error Miravel raises. Each carries its message text; callers catch exactly the kind
// they can handle (the parameter file catches a missing file, the named slots and the beacon
// translation a missing key) and let every other error leave through the export, which contains it.
#pragma once

#include <stdexcept>
#include <string>

class AtsError : public std::runtime_error {
  public:
    explicit AtsError(const std::string& message) : std::runtime_error(message) {}
};

// A file that is not there.
class AtsFileNotFoundError : public AtsError {
  public:
    using AtsError::AtsError;
};

// A section, key or bus name that is not there.
class AtsKeyNotFoundError : public AtsError {
  public:
    using AtsError::AtsError;
};

// A malformed file.
class AtsInputError : public AtsError {
  public:
    using AtsError::AtsError;
};

// Number or boolean text that does not match its rule.
class AtsFormatError : public AtsError {
  public:
    using AtsError::AtsError;
};

// A number outside the range of its result type.
class AtsOverflowError : public AtsError {
  public:
    using AtsError::AtsError;
};

class AtsIndexOutOfRangeError : public AtsError {
  public:
    using AtsError::AtsError;
};

class AtsDuplicateKeyError : public AtsError {
  public:
    using AtsError::AtsError;
};

class AtsInvalidArgumentError : public AtsError {
  public:
    using AtsError::AtsError;
};

class AtsInvalidOperationError : public AtsError {
  public:
    using AtsError::AtsError;
};

// The operating system refused to open or read a file.
class AtsIoError : public AtsError {
  public:
    using AtsError::AtsError;
};
