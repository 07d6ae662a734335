# Reads a pane captured with its colour escapes (tmux capture-pane -p -e) and prints, for
# every line, one letter per character naming how it is shown: r, g, y and u for bright red,
# green, yellow and blue, "." for the terminal's own colour, "?" for any other; f for anything
# on a green background (a first solve), G, S and B on a bright yellow, light grey and dark
# yellow one (a ceremony's gold, silver and bronze), v for reverse video, b for bold in the
# terminal's own colour. What is in force carries over from line to line, as it does in the
# capture.
BEGIN { colour = "."; bold = 0; background = "."; reverse = 0 }

{
  line = $0
  out = ""
  while ((start = index(line, "\033[")) > 0) {
    out = out paint(substr(line, 1, start - 1))
    line = substr(line, start + 2)
    end = match(line, /[@-~]/)  # the final byte of the sequence
    if (end == 0) break
    if (substr(line, end, 1) == "m") apply(substr(line, 1, end - 1))
    line = substr(line, end + 1)
  }
  print out paint(line)
}

function letter() {
  if (background == "g") return "f"
  if (background == "G" || background == "S" || background == "B") return background
  if (background != ".") return "?"
  if (reverse) return "v"
  if (bold && colour == ".") return "b"
  return colour
}

function paint(text,    letters, k, shown) {
  letters = ""
  shown = letter()
  for (k = 0; k < length(text); k++) letters = letters shown
  return letters
}

function apply(parameters,    count, p, k) {
  if (parameters == "") parameters = "0"
  count = split(parameters, p, ";")
  for (k = 1; k <= count; k++) {
    code = p[k] + 0
    if (code == 0) { colour = "."; bold = 0; background = "."; reverse = 0 }
    else if (code == 1) bold = 1
    else if (code == 22) bold = 0
    else if (code == 7) reverse = 1
    else if (code == 27) reverse = 0
    else if (code == 39) colour = "."
    else if (code == 49) background = "."
    else if (code == 42) background = "g"
    else if (code == 103) background = "G"
    else if (code == 47) background = "S"
    else if (code == 43) background = "B"
    else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107)) background = "?"
    else if (code == 91) colour = "r"
    else if (code == 92) colour = "g"
    else if (code == 93) colour = "y"
    else if (code == 94) colour = "u"
    else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) colour = "?"
    else if (code == 38 || code == 48) {
      # An indexed or direct colour: its arguments are not codes of their own.
      if (code == 38) colour = "?"
      else background = "?"
      k += (p[k + 1] == 5) ? 2 : 4
    }
  }
}
