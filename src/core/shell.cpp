/*
 * Owns the configuration, the image store and the system commands. It finds each registered part
 * by the address of its type's tag, and each window by its name.
 */
#include "shell.h"

#include "bootscreen.h"
#include "imagestore.h"
#include "systemcommands.h"

#include "host/form.h"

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

void Shell::start() { boot().show(); }

void *Shell::partTagged(const char *tag) const
{
    // Tags are compared as pointers: each type W has its own kPartTag address.
    for (const Part &p : m_parts) {
        if (p.tag == tag)
            return p.part;
    }
    // Asking for a part the wiring never made is a fault of the program.
    qFatal("Shell: no such part");
}

host::Form *Shell::windowNamed(const QString &name) const
{
    for (host::Form *f : m_forms) {
        if (f->name() == name)
            return f;
    }
    return nullptr;
}
