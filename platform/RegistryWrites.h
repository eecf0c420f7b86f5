#pragma once

// While a batch lives, the registry writes of its thread still replace the files at once, so the
// add-ins and a later start read every value as soon as it is written, also after this process
// dies; but they are not forced to the disk one by one: the end of the outermost batch forces
// each file written meanwhile, once. A start-up writes dozens of values and would otherwise wait
// for the disk at each.
namespace Registry {

class WriteBatch {
public:
    WriteBatch();
    ~WriteBatch();
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;
};

} // namespace Registry
