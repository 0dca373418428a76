#include "root/tool.h"

namespace {
ecu_link::LinkDeps linkDeps(Tool& t) {
  return {t.services.loop, t.services.port, t.services.dialogs,
          t.forms,         t.shared,        t.app,
          t.linkState,     t.frame,         t.lang};
}
}  // namespace

Tool::Tool(PlatformServices s)
    : services(s),
      forms(s.loop),
      link(linkDeps(*this)),
      discovery(linkDeps(*this), link),
      liveCycle({s.loop, link, forms, shared, linkState, live, frame, lang, liveDisplay, liveGraphs,
                 recording}),
      shell({s.loop, s.port, forms, shared, app, linkState, link}),
      transfers({s.loop, s.port, forms, shared, app, linkState, configState, calibrationValues,
                 lang, link, s.files}),
      decoders({forms.form1, s.loop, configState, shared, lang}),
      controllerPage(forms.form1, s.loop, controllerValues),
      language({s.loop, s.dialogs, services.files, forms, lang}),
      liveDisplay({s.loop, forms, live, frame, configState, lambda, lang}),
      liveGraphs(forms.form1, live, s.files.systemFilesDir),
      diagnosticPage({s.loop, s.dialogs, s.files, forms, shared, linkState, live, settings, shell,
                      transfers, decoders, link, liveGraphs, recording}),
      watchdog({s.loop, forms.form1, linkState, lang, link}) {
  link.liveCycle = [this] { liveCycle.calcul(); };
  link.readBackComplete = [this] { transfers.dakont(); };
  forms.form1.Command18.onClick = [this] { language.openPage(); };
}

void Tool::load() {
  shell.load([this] { language.loadAtStartup(); });
}
