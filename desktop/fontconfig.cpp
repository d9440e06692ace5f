// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/fontconfig.h"

#include "toolkit/fonts.h"

#include <QByteArray>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <unistd.h>

namespace {

// The system's rules without its font folders. Fonts.conf itself adds
// little more than those folders and the cache folders named here, where the
// system keeps its scan of every font folder; without a scan of the design
// folder fontconfig reads the files themselves, slower but the same.
constexpr char systemRules[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">conf.d</include>
  <cachedir>)" BUKVOGRAD_FONTCONFIG_CACHEDIR R"(</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <cachedir>~/.fontconfig</cachedir>
</fontconfig>
)";

bool hasFamily(FcConfig *config, const char *family)
{
    FcFontSet *set = FcConfigGetFonts(config, FcSetApplication);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8 *name = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch
            && qstrcmp(reinterpret_cast<const char *>(name), family) == 0)
            return true;
    }
    return false;
}

} // namespace

namespace Desktop {

bool useDesignFontFolder()
{
    for (const char *name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
        if (qEnvironmentVariableIsSet(name))
            return false;
    }
    const QStringList families = Toolkit::designFamilies();
    for (const QByteArray &folder : QByteArray(BUKVOGRAD_FONT_DIRS).split(':')) {
        // A folder that is not there costs no parse of the rules.
        if (folder.isEmpty() || access(folder.constData(), R_OK | X_OK) != 0)
            continue;
        FcConfig *config = FcConfigCreate();
        bool ok = config
            && FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(systemRules), FcFalse)
            && FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8 *>(folder.constData()));
        for (const QString &family : families)
            ok = ok && hasFamily(config, family.toUtf8().constData());
        ok = ok && FcConfigSetCurrent(config);
        if (config)
            FcConfigDestroy(config); // the current configuration holds its own reference
        if (ok)
            return true;
    }
    return false;
}

} // namespace Desktop
