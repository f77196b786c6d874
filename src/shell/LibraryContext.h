#pragma once

#include <QString>

#include <functional>
#include <vector>

// The library-wide objects (the grid pack's initialisation, the search dialogs, the error window, the
// data module, the date format, the JSON maps and the windows the library leaves open) as one whole:
// built step by step when the library loads, released in the reverse order when it is released. A step
// that fails releases what the steps before it built, so a failed load leaves no library-wide object
// behind and no global pointing at one.
class LibraryContext {
public:
    // Builds one object and publishes it in its global; `release` clears the global and frees it, also
    // after a build that failed half-way.
    struct Step {
        QString name;
        std::function<void()> build;
        std::function<void()> release;
    };

    // Runs the steps in order; a failing step's exception passes on once the earlier steps are released.
    explicit LibraryContext(std::vector<Step> steps = librarySteps());
    ~LibraryContext();
    LibraryContext(const LibraryContext&) = delete;
    LibraryContext& operator=(const LibraryContext&) = delete;

    // The library's own steps, in the order they run.
    static std::vector<Step> librarySteps();

private:
    void releaseBuilt() noexcept;

    std::vector<Step> m_steps;
    size_t m_built = 0;
};
