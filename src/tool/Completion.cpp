/*
 * Writes the text of a bash completion script out of the commands' declarations. Passes over the
 * commands and families collect the first words, the second words of each family, and the case
 * branches for options and their values; these pieces are then set into a fixed script. When run,
 * the script finds the word being completed, then the command, then whether an option awaits its
 * value, and only after that offers options or scene files.
 */
#include "tool/Completion.h"

namespace {

// The lists go to compgen -W, which splits them at spaces, so a word containing a space would be
// offered as two.
std::string Joined(const std::vector<std::string>& Words) {
  std::string Text;
  for (const std::string& Word : Words) Text += (Text.empty() ? "" : " ") + Word;
  return Text;
}

// Keeps the order of first appearance: "generate grid" and "generate chain" both begin with
// "generate", which is offered once.
void AddOnce(std::vector<std::string>& Words, const std::string& Word) {
  for (const std::string& Each : Words)
    if (Each == Word) return;
  Words.push_back(Word);
}

}  // namespace

std::string BashCompletion(const std::vector<TCommand>& Commands, const std::vector<TCommandFamily>& Families) {
  std::vector<std::string> First = {"--help", "-h", "--version"};
  for (const TCommand& Command : Commands) AddOnce(First, Command.Words().front());

  std::string FamilyCases;
  for (const TCommandFamily& Family : Families) {
    std::vector<std::string> Second = {"--help", "-h"};
    for (const TCommand& Command : Commands)
      if (Command.Words().size() == 2 && Command.Words().front() == Family.Word) Second.push_back(Command.Words()[1]);
    // Past the second word the branch joins both words into "generate grid", which must equal the
    // command's Name, the label of its option cases.
    FamilyCases += "    " + Family.Word + ")\n"
                   "      if ((COMP_CWORD == 2)); then\n"
                   "        COMPREPLY=($(compgen -W \"" + Joined(Second) + "\" -- \"$cur\"))\n"
                   "        return\n"
                   "      fi\n"
                   "      command=\"" + Family.Word + " ${COMP_WORDS[2]}\"\n"
                   "      ;;\n";
  }

  std::string OptionCases, ValueCases;
  for (const TCommand& Command : Commands) {
    std::vector<std::string> Names;
    for (const TOption& Option : Command.Options) {
      Names.push_back(Option.Name);
      // The label pairs command and option, as in "step:--steps", so the same option may take
      // different values in different commands.
      const std::string Case = "    \"" + Command.Name + ":" + Option.Name + "\")\n";
      switch (Option.Kind) {
        // A switch takes no value, so it gets no branch and the script goes on to offer options or
        // files.
        case TValueKind::None:
          break;
        case TValueKind::Words:
          ValueCases += Case + "      COMPREPLY=($(compgen -P \"$prefix\" -W \"" + Joined(Option.Words) +
                        "\" -- \"$cur\"))\n      return\n      ;;\n";
          break;
        case TValueKind::File:
          ValueCases += Case + "      _massspring_sim_files\n      return\n      ;;\n";
          break;
        default:  // a number, a size, a point: nothing to offer
          // The empty branch still returns; without it, scene files would be offered where a
          // number belongs.
          ValueCases += Case + "      return\n      ;;\n";
          break;
      }
    }
    Names.push_back("--help");
    OptionCases += "    \"" + Command.Name + "\") options=\"" + Joined(Names) + "\" scene=" +
                   (Command.Scene.empty() ? "0" : "1") + " ;;\n";
  }

  // Bash usually splits "--tearing=on" into three words. With the cursor just after "=", that sign
  // is itself the word replaced, so it is put back as the prefix; with "o" typed, the option is
  // found two words back. Where bash doesn't split, "--tearing=o" is cut into prev "--tearing",
  // prefix "--tearing=" and cur "o", and cur must be assigned last because the others are taken
  // from it.
  return "# bash completion for massspring-sim; made by make-completion from the\n"
         "# declarations of the tool's commands.\n"
         "_massspring_sim_files() {\n"
         "  compopt -o filenames 2>/dev/null\n"
         "  COMPREPLY=($(compgen -P \"$prefix\" -f -- \"$cur\"))\n"
         "}\n"
         "\n"
         "_massspring_sim() {\n"
         "  local cur=${COMP_WORDS[COMP_CWORD]} prev= prefix= command= options= scene=0\n"
         "  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
         "  # --name=value: bash breaks the line at \"=\", unless told not to.\n"
         "  if [[ $cur == = ]]; then\n"
         "    cur= prefix==\n"
         "  elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then\n"
         "    prev=${COMP_WORDS[COMP_CWORD - 2]}\n"
         "  elif [[ $cur == --*=* ]]; then\n"
         "    prev=${cur%%=*} prefix=${cur%%=*}= cur=${cur#*=}\n"
         "  fi\n"
         "  if ((COMP_CWORD == 1)); then\n"
         "    COMPREPLY=($(compgen -W \"" + Joined(First) + "\" -- \"$cur\"))\n"
         "    return\n"
         "  fi\n"
         "  case ${COMP_WORDS[1]} in\n" + FamilyCases +
         "    *) command=${COMP_WORDS[1]} ;;\n"
         "  esac\n"
         "  case $command in\n" + OptionCases +
         "    *) return ;;\n"
         "  esac\n"
         "  case \"$command:$prev\" in\n" + ValueCases +
         "  esac\n"
         "  if [[ $cur == -* ]]; then\n"
         "    COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
         "  elif ((scene)); then\n"
         "    _massspring_sim_files\n"
         "  fi\n"
         "}\n"
         "complete -F _massspring_sim massspring-sim\n";
}
