#include "shell.h"

#include "bootscreen.h"
#include "imagestore.h"
#include "systemcommands.h"

Shell::Shell(HostConfig config)
    : m_config(std::move(config))
    , m_images(std::make_unique<Imagestore>())
{
    m_commands = std::make_unique<SystemCommands>(*this);
}

Shell::~Shell() = default;

QString Shell::path(const QString &relative) const
{
    return m_config.programFolder + QLatin1Char('/') + relative;
}

void Shell::start() { windows.boot->show(); }
