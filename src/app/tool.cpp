/*
 * Builds the tool's forms, link and language over the platform services.
 */
#include "app/tool.h"

Tool::Tool(PlatformServices s)
    : services(s),
      forms(s.loop),
      link({s.loop, s.port, s.dialogs, forms, shared, app, linkState, frame, lang}),
      language({s.loop, s.dialogs, services.files, forms, lang}) {}
