/*
 * Copies releases from a remote source to the target: the catalogue is read through the fetcher,
 * then visited by the mirror, whose run() comes last.
 */
#include "runMirror.h"

#include "../catalogue/BuildManager.h"
#include "../catalogue/Mirror.h"
#include "../common/Messages.h"
#include "../common/error.h"
#include "../common/utils.h"
#include "../drivers/mainRoutines.h"
#include "../settings/Options.h"
#include "../settings/SourceUrl.h"
#include "../sources/FileFetcher.h"

void runMirror() {
    const Options& options = Options::instance();
    const std::string& source = options.source;
    // A local source would be used in place: nothing would be copied.
    if (isAbsolutePath(source)) throw error(2, 1, 1, 2) << Messages::getMessage("err_mirr_src");

    // Declared first, so it outlives the catalogue and the mirror, which both get its address.
    FileFetcher fetcher(source, options.target);
    BuildManager catalogue(&fetcher, urlBasename(source));
    Mirror mirror(&fetcher, options.mirrorList);
    catalogue.visit(mirror);
    mirror.run();
}
