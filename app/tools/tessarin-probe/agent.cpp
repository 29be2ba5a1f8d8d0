// tessarin-probe agent: the assistant's slash-command skills over the preferences of a data
// folder, through the same notifier the application uses.
//
//   agent --data-dir DIR skills [list]              "N of M on", then "ID<TAB>on|off<TAB>TITLE"
//   agent --data-dir DIR skills find ID             the skill's JSON
//   agent --data-dir DIR skills render ID [ARGS...] the body for "/ID ARGS"
//   agent --data-dir DIR skills overlays [TOOL...]  the overlays of a run with these tools
//   agent --data-dir DIR skills allowed-tools       the tools enabled skills make reachable
//   agent --data-dir DIR skills enable|disable ID
//   agent --data-dir DIR skills override ID [--title T] [--description D] [--body-file F]
//   agent --data-dir DIR skills custom add FILE|-
//   agent --data-dir DIR skills custom remove ID
// The changing commands print the stored preference values afterwards. The run-policy
// commands are in agent_run.cpp, the chat store's in agent_chat.cpp.

#include "agent_family.h"

#include "app/features/agent/skills/skills.h"
#include "app/platform/async/wait.h"
#include "app/platform/errors/errors.h"
#include "app/platform/prefs/app_preferences.h"
#include "app/platform/prefs/preferences_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace tessarin::probe {

namespace {

    using namespace tessarin::agent::skills;

    // What the settings dialog accepts as the id of a custom skill.
    bool isValidCustomId(QString const& id)
    {
        static QRegularExpression const pattern(QStringLiteral("^[a-z0-9][a-z0-9-]{0,40}$"));
        return pattern.match(id).hasMatch();
    }

    class SkillsProbe {
    public:
        explicit SkillsProbe(std::shared_ptr<prefs::PreferencesStore> store)
            : m_store(store)
            , m_container(
                  std::vector<state::Override> { state::overrideWithValue(prefs::appPreferencesProvider, store) })
        {
        }

        int run(QStringList args)
        {
            auto const command = args.isEmpty() ? QStringLiteral("list") : args.takeFirst();
            if (command == u"list" && args.isEmpty())
                return list();
            if (command == u"find" && args.size() == 1)
                return find(args.first());
            if (command == u"render" && !args.isEmpty()) {
                auto const id = args.takeFirst();
                return render(id, args);
            }
            if (command == u"overlays") {
                for (auto const& body : SkillsService::overlaysFor(state(), args))
                    printLine(body + QStringLiteral("\n---"));
                return 0;
            }
            if (command == u"allowed-tools" && args.isEmpty()) {
                // Held by name: a range over a member of a temporary would outlive the temporary.
                auto const allowed = SkillsService::allowedToolNamesFor(state());
                for (auto const& tool : allowed.items())
                    printLine(tool);
                return 0;
            }
            if ((command == u"enable" || command == u"disable") && args.size() == 1)
                return change(notifier().setEnabled(args.first(), command == u"enable"), kEnabledKey);
            if (command == u"override" && !args.isEmpty())
                return override(args);
            if (command == u"custom" && args.size() == 2 && args.first() == u"add")
                return addCustom(args.at(1));
            if (command == u"custom" && args.size() == 2 && args.first() == u"remove")
                return change(notifier().removeCustom(args.at(1)), kCustomKey);
            return usageOf("agent");
        }

    private:
        SkillsNotifier& notifier() { return m_container.notifier(skillsProvider); }
        SkillsState state() { return m_container.read(skillsProvider); }

        int list()
        {
            auto const current = state();
            printLine(SkillsService::statusFor(current));
            for (auto const& skill : SkillsService::registryFor(current))
                printLine(QStringLiteral("%1\t%2\t%3")
                              .arg(skill.id, current.isEnabled(skill.id) ? QStringLiteral("on") : QStringLiteral("off"),
                                  skill.title));
            return 0;
        }

        int find(QString const& id)
        {
            auto const skill = SkillsService::findById(state(), id);
            if (!skill)
                return failWith(QStringLiteral("no skill \"%1\"").arg(id));
            Json json = skill->toJson();
            json["isBuiltIn"] = skill->isBuiltIn;
            printLine(QString::fromStdString(json.dump()));
            return 0;
        }

        int render(QString const& id, QStringList const& arguments)
        {
            auto const current = state();
            if (!SkillsService::findById(current, id))
                return failWith(QStringLiteral("no skill \"%1\"").arg(id));
            auto const text = arguments.join(QLatin1Char(' '));
            printLine(SkillsService::renderFor(current, id, text.isEmpty() ? std::nullopt : std::optional(text)));
            return 0;
        }

        int override(QStringList args)
        {
            auto const id = args.takeFirst();
            auto const title = takeOption(args, QStringLiteral("--title"));
            auto const description = takeOption(args, QStringLiteral("--description"));
            auto const bodyFile = takeOption(args, QStringLiteral("--body-file"));
            for (auto const* option : { &title, &description, &bodyFile })
                if (!*option)
                    return failWith(option->error());
            if (!args.isEmpty())
                return usageOf("agent");
            if (!builtInSkillIds().contains(id))
                return failWith(QStringLiteral("\"%1\" is not a built-in skill").arg(id));
            // Like the settings page, every edit stores all three texts; what is not given keeps
            // the current effective value.
            auto const current = *SkillsService::findById(state(), id);
            QString body = current.body;
            if (*bodyFile) {
                auto const bytes = readInput(**bodyFile);
                if (!bytes)
                    return exitFailed;
                body = QString::fromUtf8(*bytes);
            }
            return change(notifier().editBuiltIn(id, title->value_or(current.title).trimmed(),
                              description->value_or(current.description).trimmed(), body.trimmed()),
                kOverridesKey);
        }

        int addCustom(QString const& file)
        {
            auto const bytes = readInput(file);
            if (!bytes)
                return exitFailed;
            Json const json = Json::parse(bytes->toStdString(), nullptr, false);
            if (json.is_discarded())
                return failWith(QStringLiteral("the skill is not JSON"));
            auto skill = Skill::fromJson(json);
            if (!skill)
                return failWith(skill.error());
            if (!isValidCustomId(skill->id))
                return failWith(QStringLiteral("invalid skill id \"%1\": use lowercase letters, digits and hyphens, up "
                                               "to 41 characters, starting with a letter or digit")
                                    .arg(skill->id));
            return change(notifier().upsertCustom(std::move(*skill)), kCustomKey);
        }

        int change(QCoro::Task<> operation, char const* key)
        {
            try {
                async::waitForTask(std::move(operation));
            } catch (errors::AppError const& error) {
                return failWith(error.displayText());
            }
            auto const value = m_store->getString(QString::fromLatin1(key));
            printLine(
                QStringLiteral("%1: %2").arg(QString::fromLatin1(key), value ? *value : QStringLiteral("(unset)")));
            return 0;
        }

        std::shared_ptr<prefs::PreferencesStore> m_store;
        state::ProviderContainer m_container;
    };

} // namespace

int runAgent(QStringList const& argsIn)
{
    static int argc = 1;
    static char name[] = "tessarin-probe";
    static char* argv[] = { name, nullptr };
    QCoreApplication app(argc, argv);

    QStringList args = argsIn;
    if (!args.isEmpty()) {
        auto const command = args.first();
        if (auto done = runAgentPolicy(command, args.mid(1)))
            return *done;
        if (auto done = runAgentPrompt(command, args.mid(1)))
            return *done;
        if (auto done = runAgentChat(command, args.mid(1)))
            return *done;
    }
    auto const dataDir = takeOption(args, QStringLiteral("--data-dir"));
    if (!dataDir || !*dataDir || args.value(0) != u"skills")
        return usageOf("agent");
    if (!QDir().mkpath(**dataDir))
        return failWith(QStringLiteral("cannot create %1").arg(**dataDir));
    auto store = prefs::PreferencesStore::open(
        QDir(**dataDir).filePath(QString::fromLatin1(prefs::PreferencesStore::fileName)));
    return SkillsProbe(store).run(args.mid(1));
}

} // namespace tessarin::probe
