/*
 * Holds the page's own copies; the cast to string makes the source be built from its text instead
 * of copied as an object.
 */
#include "DlgSource.h"

DlgSource::DlgSource(const SourceUrl& source, const std::string& targetDir)
    : source(static_cast<const std::string&>(source)), targetDir(targetDir) {}

DlgSource::~DlgSource() = default;
